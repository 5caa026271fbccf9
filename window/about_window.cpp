#include "window/about_window.h"

namespace kestrane {

AboutWindow::AboutWindow(Calculator& w) : w_(w), about_(w.model()["About"]) {
  // About: opened from the calculator's button; a second press brings it to the front.
  w["CmdAbout"].on.click += [this] { Open(); };
  about_.on.load += [this] {
    w_.CenterOnCalculator(about_, about_.design().width, about_.design().height);
    about_.SetCaption("About " + w_.state().Program);
  };
  about_.on.activate += [this] {
    about_["Lbl_Program"].SetCaption(w_.state().Program);
    about_["Lbl_Version"].SetCaption(w_.state().Version);
    about_["Command3"].SetFocus();
  };
  about_["Command3"].on.click += [this] { about_.Unload(); };
  about_.on.click += [this] { about_.Unload(); };
  about_["Command2"].on.click += [this] { w_.model()["Discl"].ShowModal(); };
}

void AboutWindow::Open() {
  about_.ShowOrBringToFront();
}

}  // namespace kestrane
