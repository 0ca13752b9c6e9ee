/*
 * Keeps three things in step: the text with its line ends made "\n", the tokens scanned from it,
 * and the text document that shows both. A change of code either appends to the document or
 * refills it; a change of language scans again, and a change of palette only recolours. The
 * highlighter holds no tokens of its own but reads the owner's while the document lays out its
 * lines. Tokens must therefore be up to date before the document's text is touched.
 */
#include "views/chat/CodeBlockDocument.h"

#include "views/controls/ThemePalette.h"

#include <QQuickTextDocument>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

// Lays the tokens of the block over each line of the document as it is laid out.
class CodeTokenFormats : public QSyntaxHighlighter {
public:
    CodeTokenFormats(CodeBlockDocument &owner, QTextDocument *document)
        : QSyntaxHighlighter(document)
        , m_owner(owner)
    {
    }

protected:
    void highlightBlock(const QString &text) override
    {
        // Block positions count each line break as one character, as the "\n" in the scanned text
        // does, so token positions and document positions can be compared directly.
        const qsizetype start = currentBlock().position();
        const qsizetype end = start + text.size();
        const QList<SyntaxToken> &tokens = m_owner.tokens();
        // The first token that ends after the line's start, found by binary search, which needs
        // the tokens in order. For a line from 10 to 20, a token 2–10 is skipped and a token 8–14
        // is taken; cut to the line, it colours 4 characters from column 0.
        auto token = std::upper_bound(tokens.cbegin(), tokens.cend(), start,
                                      [](qsizetype position, const SyntaxToken &t) { return position < t.end; });
        for (; token != tokens.cend() && token->start < end; ++token) {
            const qsizetype from = qMax(token->start, start);
            const qsizetype to = qMin(token->end, end);
            setFormat(int(from - start), int(to - from), m_owner.colorOf(token->kind));
        }
    }

private:
    CodeBlockDocument &m_owner;
};

CodeBlockDocument::CodeBlockDocument(QObject *parent)
    : QObject(parent)
{
}

CodeBlockDocument::~CodeBlockDocument() = default;

QString CodeBlockDocument::withLineFeeds(QString code)
{
    // The pairs go first: replacing lone "\r" before them would turn each "\r\n" into two line
    // ends.
    code.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    code.replace(u'\r', u'\n');
    return code;
}

void CodeBlockDocument::classBegin()
{
    m_settingUp = true;
}

void CodeBlockDocument::componentComplete()
{
    m_settingUp = false;
    m_syntax = detectedSyntax();
    // Made before the text is filled in, so that the lines are coloured as they arrive.
    if (m_document)
        m_formats = new CodeTokenFormats(*this, m_document->textDocument());
    showFromScratch();
}

void CodeBlockDocument::setDocument(QQuickTextDocument *document)
{
    if (document == m_document)
        return;
    delete m_formats;
    m_formats = nullptr;
    m_document = document;
    // `componentComplete` makes the highlighter and fills the document once the other properties
    // are known.
    if (m_settingUp) {
        emit documentChanged();
        return;
    }
    if (m_document)
        m_formats = new CodeTokenFormats(*this, m_document->textDocument());
    showFromScratch();
    emit documentChanged();
}

void CodeBlockDocument::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    QString shown = withLineFeeds(code);
    if (m_settingUp) {
        m_shown = std::move(shown);
        emit codeChanged();
        return;
    }
    // Text that only grew is appended; anything else, or a first text, refills the document. When
    // "a\r" becomes "a\r\n" the code differs but the shown text is "a\n" both times, so the append
    // adds nothing.
    if (m_document && !m_shown.isEmpty() && shown.startsWith(m_shown))
        appendShown(shown);
    else {
        m_shown = std::move(shown);
        showFromScratch();
    }
    emit codeChanged();
}

void CodeBlockDocument::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    if (!m_settingUp)
        applySyntax();
    emit languageChanged();
}

void CodeBlockDocument::setFileExtension(const QString &extension)
{
    if (extension == m_fileExtension)
        return;
    m_fileExtension = extension;
    if (!m_settingUp)
        applySyntax();
    emit fileExtensionChanged();
}

SyntaxLanguage CodeBlockDocument::detectedSyntax() const
{
    return !m_fileExtension.isEmpty() ? SyntaxLanguages::detectFileExtension(m_fileExtension)
           : m_language.isEmpty()     ? SyntaxLanguage::None
                                      : SyntaxLanguages::detect(m_language);
}

void CodeBlockDocument::applySyntax()
{
    // The text itself stays as it is, so the document would not ask for new colours; `rehighlight`
    // has to.
    m_syntax = detectedSyntax();
    rescanFrom(0);
    if (m_formats)
        m_formats->rehighlight();
}

void CodeBlockDocument::setPalette(ThemePalette *palette)
{
    if (palette == m_palette)
        return;
    // The colours are copied, so after the palette is set to null the last ones stay in use.
    // Tokens hold kinds, not colours, and need no new scan.
    m_palette = palette;
    if (m_palette)
        m_colors = m_palette->syntaxColors();
    if (m_formats && !m_settingUp)
        m_formats->rehighlight();
    emit paletteChanged();
}

QColor CodeBlockDocument::colorOf(SyntaxTokenKind kind) const
{
    return SyntaxHighlighter::tokenColor(kind, m_colors);
}

void CodeBlockDocument::showFromScratch()
{
    // Scanned first, because filling the document calls the highlighter, which reads the tokens.
    rescanFrom(0);
    if (m_document)
        m_document->textDocument()->setPlainText(m_shown);
}

// Needs a document and a `shown` that begins with the present text; `setCode` checks both.
void CodeBlockDocument::appendShown(const QString &shown)
{
    const qsizetype oldLength = m_shown.size();
    m_shown = shown;
    // Worked out from the old tokens and the old length, before the scan replaces them.
    const qsizetype from = SyntaxTokenizer::resumePoint(m_tokens, oldLength);
    rescanFrom(from);
    QTextDocument *document = m_document->textDocument();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    const int editedBlock = cursor.block().blockNumber();
    // The colours of the new text are laid as it is inserted; lines before the edited one whose tokens
    // were scanned again get theirs here.
    cursor.insertText(QStringView(m_shown).mid(oldLength).toString());
    if (m_formats) {
        for (QTextBlock block = document->findBlock(int(from)); block.isValid() && block.blockNumber() < editedBlock;
             block = block.next())
            m_formats->rehighlightBlock(block);
    }
}

void CodeBlockDocument::rescanFrom(qsizetype from)
{
    const SyntaxRule *rule = SyntaxLanguages::rule(m_syntax);
    // A language without a rule leaves no tokens, so the code is shown uncoloured.
    if (!rule) {
        m_tokens.clear();
        return;
    }
    if (from == 0) {
        m_tokens = SyntaxTokenizer::tokenize(m_shown, *rule);
        return;
    }
    // Drops the tokens that reach past `from` and scans from there to the end. With `from` at 10,
    // a token 4–10 stays and a token 10–12 is scanned anew. The list stays ordered by position, as
    // the highlighter's search needs.
    while (!m_tokens.isEmpty() && m_tokens.last().end > from)
        m_tokens.removeLast();
    m_tokens += SyntaxTokenizer::tokenize(m_shown, *rule, from);
}
