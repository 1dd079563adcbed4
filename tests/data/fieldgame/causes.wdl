// What a panel names but the game does not have.
PANEL missing_things
{
	bmap = beep;
	window = 0, 0, 4, 4, gone, NULL, NULL;
	window = 8, 0, 4, 4, gone, NULL, NULL;
	window = 16, 0, 4, 4, gone, NULL, NULL;
	flags = visible;
}
