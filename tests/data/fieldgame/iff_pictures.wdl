// Pictures of older games: IFF ILBM and PBM; and one without a decoder.
BMAP ilbm_back = <halves.lbm>;
BMAP pbm_back = <halves.bbm>;
BMAP gif_back = <old.gif>;

PANEL ilbm_panel
{
	bmap = ilbm_back;
	pos_x = 100;
	pos_y = 200;
	flags = visible;
}

PANEL pbm_panel
{
	bmap = pbm_back;
	pos_x = 140;
	pos_y = 200;
	flags = visible;
}

PANEL gif_panel
{
	bmap = gif_back;
	pos_x = 160;
	pos_y = 200;
	flags = visible;
}

// Masked ILBMs, by a transparent colour and by a mask plane.
BMAP keyed_back = <keyed.lbm>;
BMAP masked_back = <masked.lbm>;

PANEL ilbm_keyed
{
	bmap = keyed_back;
	pos_x = 100;
	pos_y = 210;
	flags = visible, overlay;
}

PANEL ilbm_mask
{
	bmap = masked_back;
	pos_x = 100;
	pos_y = 220;
	flags = visible, overlay;
}
