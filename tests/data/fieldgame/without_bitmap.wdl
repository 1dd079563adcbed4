// Panels whose elements lie where their bitmap is not.
BMAP green_block = <green6x3.bmp>;
BMAP blue_block = <blue4x4.bmp>;

PANEL elements_only
{
	pos_x = 100;
	pos_y = 10;
	button = 4, 2, green_block, green_block, NULL, NULL, NULL, NULL;
	flags = visible;
}

PANEL beyond_bitmap
{
	bmap = blue_block;
	pos_x = 200;
	pos_y = 10;
	button = 2, 1, green_block, green_block, NULL, NULL, NULL, NULL;
	flags = visible;
}

PANEL beyond_overlay
{
	bmap = blue_block;
	pos_x = 300;
	pos_y = 10;
	button = 2, 1, green_block, green_block, NULL, NULL, NULL, NULL;
	flags = visible, overlay;
}
