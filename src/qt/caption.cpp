/*
 * Wraps a label's caption into lines using the shared layout::WrapCaption rule, measuring each
 * piece with Qt's font metrics. Each line is then painted at the baseline layout::CaptionBaselines
 * gives for the box's height. CaptionLines converts between QString and the UTF-16 views that rule
 * works on.
 */
#include "qt/caption.h"

#include <QFontInfo>
#include <QPainter>
#include <QStringView>
#include <string_view>
#include <vector>

#include "layout/caption.h"

namespace quorvel {

QStringList CaptionLines(const QString& text, const QFontMetricsF& metrics, qreal width) {
  const QStringView view(text);
  // QStringView exposes the QString's UTF-16 units, so WrapCaption runs on char16_t, and the
  // lambda measures each piece it tries with the same metrics the painter uses.
  const std::vector<std::u16string> lines = layout::WrapCaption<char16_t>(
      std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())),
      [&metrics](std::u16string_view s) {
        return metrics.horizontalAdvance(QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())));
      },
      width);
  QStringList out;
  out.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::u16string& line : lines) out << QString::fromStdU16String(line);
  return out;
}

void Caption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  const QFontMetricsF metrics(font());
  const QStringList lines = CaptionLines(text(), metrics, width());
  if (lines.isEmpty()) return;

  // The baselines come from the line count, the box height, and the font's line spacing, ascent
  // and pixel size; QFontInfo gives the pixel size of the font Qt actually resolved.
  const std::vector<double> baselines =
      layout::CaptionBaselines(static_cast<std::size_t>(lines.size()), height(),
                               {metrics.lineSpacing(), metrics.ascent(), static_cast<double>(QFontInfo(font()).pixelSize())});
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const qreal advance = metrics.horizontalAdvance(lines[k]);
    // save and restore keep the scale to one line. For example, a 120-pixel line in a 100-pixel
    // box is drawn at 100/120, about 0.83, horizontally.
    painter.save();
    // A tag drawn in a wider face than the design's keeps its whole text
    // inside its box: condense it rather than cut it off.
    if (advance > width()) painter.scale(width() / advance, 1.0);
    painter.drawText(QPointF(0, baselines[static_cast<std::size_t>(k)]), lines[k]);
    painter.restore();
  }
}

}  // namespace quorvel
