STRING twice_str = "one";
STRING twice_str = "two";

IFDEF lowres;
STRING branch_str = "small";
IFELSE;
STRING branch_str = "large";
ENDIF;
