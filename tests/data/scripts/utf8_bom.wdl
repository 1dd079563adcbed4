// Überschriften und Preise in € 😀
String price_str = "Preis: 5 €";

Text price_text {
	pos_x = 300; // in der Mitte 😀
	pos_y = 12;
	string = price_str;
	red = 255; green = 200; blue = 0;
	flags = visible, center_x;
}

View übersicht {
	pos_x = 320; size_x = 320; size_y = 240;
	arc = 70; /* »weit« */
}
