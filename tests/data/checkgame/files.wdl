BMAP gone_map = <gone.bmp>;
BMAP case_map = <upper.bmp>;
BMAP broken_map = <broken.pcx>;
