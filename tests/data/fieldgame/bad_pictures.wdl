// Pictures that cannot be read: the panel is drawn without them.
BMAP empty_back = <empty.bmp>;
BMAP header_back = <header_only.bmp>;
BMAP empty_tga = <no_data.tga>;

PANEL bad_back
{
	bmap = empty_back;
	pos_x = 20;
	pos_y = 300;
	button = 0, 0, green_block, green_block, NULL, NULL, NULL, NULL;
	window = 10, 0, 4, 4, header_back, NULL, NULL;
	window = 20, 0, 4, 4, empty_tga, NULL, NULL;
	flags = visible;
}
