// Objects that start hidden: the game's code shows them later.
BMAP red_block = <red8x4.bmp>;

PANEL hidden_panel
{
	bmap = red_block;
	pos_x = 10;
	pos_y = 20;
}

FONT letter_font = <font_a.bmp>, 4, 4;
STRING letter = "A";

TEXT hidden_text
{
	pos_x = 10;
	pos_y = 60;
	font = letter_font;
	string = letter;
	strings = 1;
}
