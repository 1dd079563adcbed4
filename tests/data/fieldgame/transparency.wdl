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

// The TGA's alpha together with the panel's own: 50 of 100.
PANEL tga_alpha_half
{
	bmap = alpha_back;
	pos_x = 50;
	pos_y = 130;
	alpha = 50;
	flags = visible, overlay, transparent, d3d;
}
