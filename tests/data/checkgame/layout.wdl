BMAP wide_map = <wide.bmp>; // 100 x 20

PANEL edge_panel
{
	pos_x = 600;
	pos_y = 10;
	bmap = wide_map;
	flags = visible;
}

PANEL covered_panel
{
	pos_x = 10;
	pos_y = 10;
	button = 0, 0, ok_map, ok_map, NULL, NULL, NULL, NULL;
	window = 4, 4, 20, 20, wide_map, NULL, NULL;
	button = 300, 0, ok_map, ok_map, NULL, NULL, NULL, NULL;
	flags = visible;
}

TEXT far_text
{
	pos_x = 700;
	pos_y = 20;
	font = ok_font;
	string = ok_str;
}
