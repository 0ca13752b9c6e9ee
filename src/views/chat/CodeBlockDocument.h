#pragma once

#include "workspace/SyntaxHighlighter.h"

#include "views/controls/ThemePalette.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class CodeTokenFormats;

// Puts a code block's code into the document of a read-only text item and colours it. While the code
// grows at its end (a block being typed), only the new text is added to the document and only the end of
// the code is scanned again, so the block's earlier lines keep their layout. Lines end at "\n", "\r\n" or
// a lone "\r". `language` is the fence tag ("" when there is none); a code file names its language by its
// `fileExtension` instead, which then wins over the tag. Made from QML, it fills and colours the document
// once all its properties are set, not again for each of them.
class CodeBlockDocument : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString fileExtension READ fileExtension WRITE setFileExtension NOTIFY fileExtensionChanged)
    Q_PROPERTY(ThemePalette *palette READ palette WRITE setPalette NOTIFY paletteChanged)

public:
    explicit CodeBlockDocument(QObject *parent = nullptr);
    ~CodeBlockDocument() override;

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    QString fileExtension() const { return m_fileExtension; }
    void setFileExtension(const QString &extension);
    ThemePalette *palette() const { return m_palette; }
    void setPalette(ThemePalette *palette);

    // `code` with every line end as "\n", as the document holds it.
    static QString withLineFeeds(QString code);

    // The coloured stretches of the shown text, positions as in the document.
    const QList<SyntaxToken> &tokens() const { return m_tokens; }
    QColor colorOf(SyntaxTokenKind kind) const;

    void classBegin() override;
    void componentComplete() override;

signals:
    void documentChanged();
    void codeChanged();
    void languageChanged();
    void fileExtensionChanged();
    void paletteChanged();

private:
    void showFromScratch();
    void appendShown(const QString &shown);
    void rescanFrom(qsizetype from);
    SyntaxLanguage detectedSyntax() const;
    void applySyntax();

    QPointer<QQuickTextDocument> m_document;
    QPointer<ThemePalette> m_palette;
    QString m_code;
    QString m_language;
    QString m_fileExtension;
    QString m_shown; // the code with every line end as "\n", as the document holds it
    SyntaxLanguage m_syntax = SyntaxLanguage::None;
    SyntaxPalette m_colors;
    QList<SyntaxToken> m_tokens;
    CodeTokenFormats *m_formats = nullptr;
    bool m_settingUp = false; // made from QML and its properties not all set yet
};
