#pragma once
// A second X client that resizes and moves a window from outside, as a window
// manager does while the user drags its border. Kept apart because Xlib's
// macros clash with the test framework's names.

namespace velkora::test
{

class XClient
{
  public:
    XClient();
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool IsOpen() const { return display_ != nullptr; }
    void Resize(unsigned long window, int width, int height);
    void MoveResize(unsigned long window, int x, int y, int width, int height);
    void Move(unsigned long window, int x, int y);

  private:
    void *display_;
};

} // namespace velkora::test
