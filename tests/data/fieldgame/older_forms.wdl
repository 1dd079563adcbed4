// Statement forms of older scripts.
FUNCTION press_it()
{
	return;
}

FUNCTION leave_it()
{
	return;
}

PANEL old_map
{
	PAN_MAP blue_block;
	pos_x = 200;
	pos_y = 220;
	button = 2, 1, green_block, green_block, press_it, leave_it;
	flags = visible;
}
