// Objects that start hidden: the game's code shows them later.
BMAP red_block = <red8x4.bmp>;

PANEL hidden_panel
{
	bmap = red_block;
	pos_x = 10;
	pos_y = 20;
}
