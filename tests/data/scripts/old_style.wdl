# An older script: keywords in capitals, no "=", tabs between the words
# (the engine still reads this form)

STRING	old_str,	"Ein {alter} Text; mit Ümläuten";
BMAP	old_back,	<back.bmp>;

PANEL	old_panel
{
	BMAP	old_back;
	POS_X	10;
	POS_Y	20;
	LAYER	1;
	PAN_MAP	old_back;	// unknown to the editor
	DIGITS	5,	5,	3,	small_font,	1,	lives;
	FLAGS	REFRESH,	D3D;
}

TEXT	old_text
{
	POS_X	12;
	STRING	old_str;
	STRINGS	1;
	ALPHA	50;
	FLAGS	TRANSPARENT,	VISIBLE,	FILTER;
}
