// What a panel names but the game does not have.
PANEL missing_things
{
	bmap = beep;
	window = 0, 0, 4, 4, gone, NULL, NULL;
	window = 8, 0, 4, 4, gone, NULL, NULL;
	window = 16, 0, 4, 4, gone, NULL, NULL;
	flags = visible;
}

// A text whose font the game does not have.
TEXT fontless_text
{
	font = no_font;
	string = letter;
	strings = 1;
	flags = visible;
}
