// Views as half the games write them: no size, no visible flag.
VIEW unsized_view
{
	arc = 60;
}

VIEW sized_view
{
	pos_x = 20;
	pos_y = 20;
	size_x = 200;
	size_y = 100;
	fog = 50;
	flags = visible;
}
