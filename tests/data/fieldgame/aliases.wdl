// Other names for fonts and bitmaps, through a chain; and a circle.
DEFINE menu_font, hud_font;
DEFINE hud_font, letter_font;
DEFINE menu_back, red_block;
DEFINE loop_a, loop_b;
DEFINE loop_b, loop_a;

TEXT alias_text
{
	pos_x = 220;
	pos_y = 240;
	font = menu_font;
	string = letter;
	flags = visible;
}

PANEL alias_panel
{
	bmap = menu_back;
	pos_x = 230;
	pos_y = 240;
	flags = visible;
}

PANEL circle_panel
{
	bmap = loop_a;
	pos_x = 240;
	pos_y = 240;
	flags = visible;
}
