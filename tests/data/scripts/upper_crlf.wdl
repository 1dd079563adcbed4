/* Views and texts of the HUD. {layout 2} */
IFDEF LOWRES;
  DEFINE HUD_X, 4;
IFELSE;
  DEFINE HUD_X, 8;
ENDIF;

TEXT HUD_TEXT { POS_X = 8; POS_Y = 8; STRING = menu_str; FLAGS = VISIBLE; } // one line {}
VIEW MAP_VIEW { POS_X = 500; SIZE_X = 128; SIZE_Y = 96; ARC = 90; TILT = -90; }; BMAP frame_map, <frame.bmp>;
PANEL HUD_PANEL
{
   POS_X = 2; POS_Y = 440;   LAYER = 5;
   BUTTON = HUD_X, 2, NULL, NULL, NULL, NULL, NULL, NULL;
   HBAR = 16, 14, 120, NULL, 0.5,
          lives;
   WINDOW = 200, 4, 32, 32, NULL, speed, speed/*,scroll,*/;
   FLAGS = VISIBLE; }
