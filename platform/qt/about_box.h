#pragma once
// The modal About box, laid out like its dialog template in dialog units of its own
// font. Esc and the window manager's close ask the application; only the application
// ends the box (end()).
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
    EventLink& link_;
    QPushButton* button_ = nullptr;
};

} // namespace zembrik::qt
