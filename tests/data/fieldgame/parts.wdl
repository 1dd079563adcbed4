// Parts of one picture, in the forms scripts write them.
BMAP part_red = <sheet.bmp>, 0, 0, 4, 4;
BMAP part_blue <sheet.bmp>, 4, 0, 4, 2;
BMAP part_green = <sheet.bmp>(4, 2, 4, 2);
BMAP part_out = <sheet.bmp>, 6, 2, 4, 4;

PANEL sheet_parts
{
	pos_x = 70;
	pos_y = 140;
	button = 0, 0, part_red, part_red, NULL, NULL, NULL, NULL;
	button = 10, 0, part_blue, part_blue, NULL, NULL, NULL, NULL;
	button = 20, 0, part_green, part_green, NULL, NULL, NULL, NULL;
	flags = visible;
}

PANEL part_outside
{
	bmap = part_out;
	pos_x = 70;
	pos_y = 160;
	flags = visible;
}
