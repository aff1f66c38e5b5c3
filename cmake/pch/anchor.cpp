// Gives this source file its single definition, an integer set to zero.
int korvoPchAnchor = 0;
