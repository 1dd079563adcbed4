// Velkora demo project: the main script.
// gst-builder --project examples/demo examples/demo/main.wdl

// Pictures that are not in the project folder itself are in images/.
PATH "images";

include <interface.wdl>;

////////////////////////////////////////////////////////////////////////////
// Variables shown by the panel elements

VAR health = 75;
VAR energy = 40;
VAR volume = 50;
VAR brightness = 30;
VAR scroll_x = 0;
VAR scroll_y = 0;
VAR score = 1250;

////////////////////////////////////////////////////////////////////////////
// Bitmaps: PCX and TGA pictures in images/, BMP pictures beside the script

BMAP panel_back = <panelback.pcx>;
BMAP window_map = <window.pcx>;
BMAP knob_map = <slider.tga>;
BMAP bar_map = <bar.tga>;
BMAP button_off_map = <button_off.bmp>;
BMAP button_on_map = <button_on.bmp>;
BMAP button_over_map = <button_over.bmp>;

////////////////////////////////////////////////////////////////////////////
// Fonts: a font picture of 32 characters per row (8 x 12 pixels each), and
// a TrueType face at 16 pixels, bold.

FONT digit_font = <digitfont.pcx>, 8, 12;
FONT sans_font = "DejaVu Sans", 16, 1;

////////////////////////////////////////////////////////////////////////////
// Functions

FUNCTION start_game()
{
	score = 0;
	health = 100;
}

ACTION spinner
{
	while (1) { my.pan += 3; wait(1); }
}

////////////////////////////////////////////////////////////////////////////
// The main panel holds one element of every type.

PANEL main_panel
{
	bmap = panel_back;
	layer = 2;
	pos_x = 16;
	pos_y = 16;
	button = 16, 88, button_on_map, button_off_map, button_over_map, start_game, NULL, NULL;
	hslider = 16, 20, 128, knob_map, 0, 100, volume;
	vslider = 220, 6, 112, knob_map, 0, 100, brightness;
	hbar = 16, 50, 120, bar_map, 1, health;
	vbar = 180, 10, 100, bar_map, 1, energy;
	window = 150, 56, 24, 24, window_map, scroll_x, scroll_y;
	digits = 96, 94, 4, digit_font, 1, score;
	digits = 140, 100, 3.1, sans_font, 1, score;
	flags = visible, overlay;
}

/* An older layout of the same panel, kept for reference; the comment hides it.
PANEL main_panel_old
{
	bmap = panel_back;
}
*/
