// The Screen object: the primary screen's size in twips and the program-wide mouse pointer.
#pragma once

namespace framework {

class Screen {
 public:
  static int TwipsPerPixelX() { return 15; }
  static int TwipsPerPixelY() { return 15; }
  static double Width();
  static double Height();
  // 0 (default) lets each window choose its cursor; another value (see Control::MousePointer)
  // shows that cursor over the whole program until set back to 0.
  static int MousePointer();
  static void SetMousePointer(int pointer);
};

}  // namespace framework
