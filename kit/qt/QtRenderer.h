// The kit's painting primitives on a QPainter, the decoded image type and the font mapping.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

#include "kit/UIRender.h"

class CQtImage : public IUIImage {
public:
    explicit CQtImage(QImage image) : m_image(std::move(image)) {}
    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

// PNG bytes to an ARGB32 premultiplied image; pixels of the mask's colour (RGB compared, the
// mask's alpha ignored) become transparent. A null image when the bytes do not decode.
QImage DecodeUIImage(const unsigned char* data, size_t size, UIColor mask);

// Registers the CJK substitutes for the skin's font names; called once by the platform.
void InstallUIFontSubstitutions();
// The QFont for a skin font: family as named (substituted), pixel size, style.
QFont MakeUIFont(const TFontInfo& font);

inline QRect ToQRect(const CDuiRect& rc) { return QRect(rc.left, rc.top, rc.GetWidth(), rc.GetHeight()); }
inline QColor ToQColor(UIColor c) { return QColor::fromRgba(c); }
inline QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string ToStdString(const QString& s) { return s.toUtf8().toStdString(); }

class CQtRenderer : public IRenderer {
public:
    explicit CQtRenderer(QPainter& painter);
    ~CQtRenderer() override;

    void PushClip(const CDuiRect& rc) override;
    void PopClip() override;
    void FillRect(const CDuiRect& rc, UIColor color) override;
    void FillGradient(const CDuiRect& rc, UIColor top, UIColor bottom) override;
    void DrawBorder(const CDuiRect& rc, int size, UIColor color) override;
    void DrawImage(const IUIImage& img, const CDuiRect& dest, const CDuiRect& source) override;
    void DrawText(const CDuiRect& rc, const std::string& text, UIColor color, const TFontInfo& font,
                  unsigned style) override;
    void DrawRuns(const CDuiRect& rc, const std::vector<TTextRun>& runs, UIColor color,
                  UIColor linkColor, const TFontInfo& font, unsigned style) override;
    int MeasureText(const std::string& text, const TFontInfo& font) override;

private:
    QPainter& m_painter;
    std::vector<QRect> m_clips;
};
