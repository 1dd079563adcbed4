// Menüs für das Spiel – the main script of a small game
// gst-builder --project . main.wdl
path "gfx";

include <old_style.wdl>;
include <upper_crlf.wdl>;
include <utf8_bom.wdl>;

var lives = 3;
var speed = 0;

bmap back_map = <back.bmp>;
bmap knob_map = <knob.bmp>;
font small_font = "DejaVu Sans", 12, 0;
string hello_str = "Grüße, Spieler!";
string menu_str = "Menü";

function quit_game() { exit; }

panel main_menu {	// the menu that opens at start {first}
	bmap = back_map;
	layer = 2;
	pos_x = 100;	pos_y = 80;
	button = 10, 10, knob_map, knob_map, knob_map, quit_game, NULL, NULL/*,quit,*/;
	hslider = 10, 40, 120,
		knob_map, 0, 10, speed;
	flags = visible, overlay;
}

text hello_text { pos_x = 4; pos_y = 4; font = small_font; string = hello_str; flags = visible; }

view main_view
{
	pos_x = 16;
	size_x = 608; size_y = 448;
	arc = 60;	// wide {not too wide}
	ifdef hires;
		size_x = 1024;
		size_y = 768;
	ifelse;
		aspect = 1.5;
	endif;
	flags = visible;
}
