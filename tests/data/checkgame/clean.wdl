// Nothing here that gst-builder --check would tell.
PATH "pictures";
BMAP clean_map = <ok.bmp>;
STRING clean_str = "fine";
FONT clean_font = "DejaVu Sans", 12, 0;

PANEL clean_panel
{
	pos_x = 10;
	pos_y = 10;
	bmap = clean_map;
	button = 0, 0, clean_map, clean_map, NULL, NULL, NULL, NULL;
	flags = visible;
}

TEXT clean_text
{
	pos_x = 20;
	pos_y = 30;
	font = clean_font;
	string = clean_str;
}
