// Transparency as the game keys it.
BMAP alpha_back = <alpha3x2.tga>;
BMAP zero_back = <zero_yellow.bmp>;

PANEL tga_alpha
{
	bmap = alpha_back;
	pos_x = 50;
	pos_y = 120;
	flags = visible, overlay;
}

PANEL palette_zero
{
	bmap = zero_back;
	pos_x = 60;
	pos_y = 120;
	flags = visible, overlay;
}
