STRING before_comment = "x";
/* this comment is never closed
STRING hidden_str = "y";
