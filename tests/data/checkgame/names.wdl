BMAP ok_map = <ok.bmp>;
FONT ok_font = "DejaVu Sans", 12, 0;
STRING ok_str = "hi";
DEFINE other_map, ok_map;
DEFINE circle_a, circle_b;
DEFINE circle_b, circle_a;

function ok_func()
{
	return;
}

PANEL names_panel
{
	bmap = no_such_map;
	on_click = no_such_func;
	button = 0, 0, other_map, ok_map, NULL, ok_func, NULL, NULL;
	flags = visible;
}

TEXT names_text
{
	pos_x = 10;
	font = no_such_font;
	string = ok_str, no_such_str;
}
