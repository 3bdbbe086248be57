# The icon for launchers that cut their own shape: the game's icon shrunk into the middle 70%
# (a circle of 80% of the width must hold it all) on the icon's own black.
# Usage: cmake -DINPUT=icon.svg -DOUTPUT=maskable.svg -P maskable_icon.cmake
file(READ ${INPUT} icon)
string(REGEX REPLACE "<\\?xml[^>]*\\?>" "" icon "${icon}")
string(REGEX REPLACE "<!--.*-->" "" icon "${icon}")
file(WRITE ${OUTPUT} "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" \
viewBox=\"0 0 256 256\"><rect width=\"256\" height=\"256\" fill=\"#000000\"/>\
<g transform=\"translate(38.4 38.4) scale(0.7)\">${icon}</g></svg>\n")
