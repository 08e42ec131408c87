#pragma once
// The modal About box: the icon beside the two groups of centred lines, the button
// below, laid out by Qt in the box's font. The button, Esc and the window manager's
// close ask the application; only the application ends the box (end()).
#include "platform/qt/event_link.h"

#include <QDialog>

class QPushButton;

namespace zembrik::qt {

class AboutBox final : public QDialog {
  public:
    AboutBox(EventLink& link, const AboutBoxSpec& spec, const QIcon& icon, QWidget* owner);

    void end() { done(0); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ask_close(AboutClose how) {
        if (link_.events != nullptr) link_.events->on_about_close_asked(how);
    }
    EventLink& link_;
    QPushButton* button_ = nullptr;
    int mnemonic_key_ = 0; // the Qt key of the button's mnemonic letter, or 0
};

} // namespace zembrik::qt
