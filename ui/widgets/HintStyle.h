// The application's style with one style hint answered otherwise, for one
// widget that needs it.
#pragma once

#include <QProxyStyle>

class THintStyle : public QProxyStyle {
 public:
  THintStyle(StyleHint hint, int answer) : hint_(hint), answer_(answer) {}

  int styleHint(StyleHint hint, const QStyleOption* option,
                const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == hint_) return answer_;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

 private:
  StyleHint hint_;
  int answer_;
};
