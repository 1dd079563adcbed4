// Velkora demo project: texts, views and the status panel, included by main.wdl.

BMAP hud_map = <hud.bmp>;

STRING title_str = "Velkora demo";
STRING help_str = "Drag the sliders to change the values.
The bars follow the variables.
Press START to begin.";
STRING score_str = "Score:";

TEXT title_text
{
	layer = 3;
	pos_x = 24;
	pos_y = 160;
	font = sans_font;
	string = title_str;
	strings = 1;
	red = 255;
	green = 220;
	blue = 120;
	flags = visible;
}

TEXT help_text
{
	layer = 3;
	pos_x = 24;
	pos_y = 190;
	font = digit_font;
	string = help_str, score_str;
	strings = 2;
	flags = visible, narrow;
}

VIEW camera
{
	layer = 0;
	pos_x = 0;
	pos_y = 0;
	size_x = 640;
	size_y = 480;
	arc = 60;
	aspect = 1;
	ambient = 10;
	fog = 20;
	flags = visible;
}

VIEW map_view
{
	layer = 5;
	pos_x = 440;
	pos_y = 10;
	size_x = 190;
	size_y = 140;
	arc = 90;
	aspect = 1.333;
	fog = 0;
	flags = visible;
}

PANEL status_panel
{
	bmap = hud_map;
	layer = 4;
	pos_x = 0;
	pos_y = 440;
	digits = 560, 12, 5, digit_font, 1, score;
	hbar = 16, 14, 120, bar_map, 1, health;
	flags = visible;
}
