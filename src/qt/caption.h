#pragma once
// A label of Form1 in the Qt window: its caption set by the rule every
// window follows (layout/caption.h), measured and drawn with Qt's fonts.
#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>

namespace quorvel {

// The lines of `text` in a box `width` pixels wide, as layout::WrapCaption
// breaks them, measured with `metrics`.
QStringList CaptionLines(const QString& text, const QFontMetricsF& metrics, qreal width);

class Caption final : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvel
