// Texts as real scripts write them: no strings count, quoted texts in the list.
STRING letter_too = "A";

TEXT two_strings
{
	pos_x = 10;
	pos_y = 100;
	font = letter_font;
	string = "A", letter_too;
	flags = visible;
}

// A bitmap font named in quotes, from a PCX whose colour index 0 is not black.
FONT quoted_font = "font_a.pcx", 4, 4;

TEXT quoted_font_text
{
	pos_x = 30;
	pos_y = 100;
	font = quoted_font;
	string = letter;
	flags = visible;
}
