PANEL open_panel
{
	pos_x = 1;
	pos_y = 1;
