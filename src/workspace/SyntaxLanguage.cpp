/*
 * Maps fence tags and file extensions to languages, and languages to the rules their code is
 * scanned by. The two lookup tables are each built on first use and then shared. The rules are
 * built together on the first call of rule(), with small helpers for the comment styles that
 * several languages have in common. Nothing changes after that, so a lookup is a plain read.
 */
#include "workspace/SyntaxLanguage.h"

#include "core/HorizontalSpace.h"

#include <QHash>

namespace {

// Keys must be lower case, because detect() lower-cases the tag before it looks here; a key with a
// capital would never match.
const QHash<QString, SyntaxLanguage> &fenceTags()
{
    using L = SyntaxLanguage;
    static const QHash<QString, SyntaxLanguage> tags{
        {"py", L::Python}, {"python", L::Python}, {"python3", L::Python},
        {"js", L::JavaScript}, {"javascript", L::JavaScript}, {"jsx", L::JavaScript}, {"mjs", L::JavaScript},
        {"cjs", L::JavaScript}, {"node", L::JavaScript},
        {"ts", L::TypeScript}, {"tsx", L::TypeScript}, {"typescript", L::TypeScript},
        {"swift", L::Swift},
        {"sh", L::Shell}, {"bash", L::Shell}, {"zsh", L::Shell}, {"shell", L::Shell}, {"shell-script", L::Shell},
        {"console", L::Shell},
        {"json", L::Json}, {"jsonc", L::Json},
        {"go", L::Go}, {"golang", L::Go},
        {"rust", L::Rust}, {"rs", L::Rust},
        {"rb", L::Ruby}, {"ruby", L::Ruby},
        {"php", L::Php},
        {"html", L::Html}, {"htm", L::Html}, {"xml", L::Html}, {"svg", L::Html},
        {"css", L::Css}, {"scss", L::Css}, {"sass", L::Css}, {"less", L::Css},
        {"c", L::C}, {"h", L::C},
        {"cpp", L::Cpp}, {"c++", L::Cpp}, {"cc", L::Cpp}, {"hpp", L::Cpp}, {"cxx", L::Cpp},
        {"java", L::Java}, {"kotlin", L::Java}, {"kt", L::Java},
        {"sql", L::Sql},
        {"yaml", L::Yaml}, {"yml", L::Yaml},
    };
    return tags;
}

// Looked up independently of the fence tags, so a new language usually needs an entry in both
// tables. "golang" is known only as a tag and "go" as both.
const QHash<QString, SyntaxLanguage> &fileExtensions()
{
    using L = SyntaxLanguage;
    static const QHash<QString, SyntaxLanguage> extensions{
        {"py", L::Python}, {"js", L::JavaScript}, {"mjs", L::JavaScript}, {"cjs", L::JavaScript},
        {"jsx", L::JavaScript}, {"ts", L::TypeScript}, {"tsx", L::TypeScript}, {"swift", L::Swift},
        {"sh", L::Shell}, {"bash", L::Shell}, {"zsh", L::Shell}, {"json", L::Json}, {"go", L::Go},
        {"rs", L::Rust}, {"rb", L::Ruby}, {"php", L::Php}, {"html", L::Html}, {"htm", L::Html},
        {"css", L::Css}, {"c", L::C}, {"h", L::C}, {"cpp", L::Cpp}, {"cc", L::Cpp}, {"hpp", L::Cpp},
        {"cxx", L::Cpp}, {"java", L::Java}, {"kt", L::Java}, {"sql", L::Sql}, {"yaml", L::Yaml},
        {"yml", L::Yaml},
    };
    return extensions;
}

// Adjacent literals are joined before this split, so a literal that goes on in the next line needs
// its trailing comma: without it "raise" and "with" would become the one word "raisewith". Empty
// pieces are skipped.
QSet<QString> words(const char *commaSeparated)
{
    QSet<QString> set;
    for (const QString &word : QString::fromLatin1(commaSeparated).split(u',', Qt::SkipEmptyParts))
        set.insert(word.trimmed());
    return set;
}

// rule() copies these lists when it builds its rules, so it must not be called while static
// objects of other files are being constructed: the lists may still be empty then.
const QList<QChar> doubleQuote{u'"'};
const QList<QChar> bothQuotes{u'"', u'\''};

SyntaxRule cStyle(QSet<QString> keywords, QList<QChar> delimiters)
{
    return {std::move(keywords), {"//"}, "/*", "*/", std::move(delimiters), true};
}

// Both block delimiters are left out, which makes the tokenizer skip its block-comment test for
// these languages.
SyntaxRule hashCommented(QSet<QString> keywords, QList<QChar> delimiters)
{
    return {std::move(keywords), {"#"}, std::nullopt, std::nullopt, std::move(delimiters), true};
}

// Keywords are matched exactly, so each one goes in twice, as "select" and as "SELECT". A mixed
// form such as "Select" stays in the base colour.
QSet<QString> sqlKeywords()
{
    QSet<QString> lower = words(
        "select,from,where,insert,into,values,update,set,delete,join,left,right,inner,outer,on,group,by,order,"
        "having,limit,as,and,or,not,null,is,in,like,create,table,alter,drop,index,primary,key,foreign,"
        "references,default,unique,distinct,union,all,exists,case,when,then,end");
    // The loop reads `lower` and inserts into this copy, because inserting into the set being
    // iterated could rehash it and invalidate the iterators.
    QSet<QString> both = lower;
    for (const QString &word : lower)
        both.insert(word.toUpper());
    return both;
}

} // namespace

namespace SyntaxLanguages {

SyntaxLanguage detect(const std::optional<QString> &tag)
{
    if (!tag)
        return SyntaxLanguage::None;
    // The whole tag has to match a key: " Py " becomes "py" and gives Python, while "js title" is
    // looked up as one text and gives None.
    return fenceTags().value(trimmedHorizontal(tag->toLower()).toString(), SyntaxLanguage::None);
}

SyntaxLanguage detectFileExtension(const QString &extension)
{
    return fileExtensions().value(extension.toLower(), SyntaxLanguage::None);
}

// The rules are static, so the returned pointer stays valid for the rest of the program and the
// tokenizer can hold a reference to the rule without copying it.
const SyntaxRule *rule(SyntaxLanguage language)
{
    using L = SyntaxLanguage;
    static const SyntaxRule python = hashCommented(
        words("def,class,return,if,elif,else,for,while,in,not,and,or,import,from,as,try,except,finally,raise,"
              "with,pass,break,continue,lambda,yield,global,nonlocal,assert,del,is,async,await,True,False,None,self"),
        bothQuotes);
    // The backtick is an ordinary delimiter here, so a template literal is one string token and an
    // expression inside it gets no colours of its own.
    static const SyntaxRule javaScript = cStyle(
        words("function,return,if,else,for,while,do,switch,case,default,break,continue,var,let,const,new,delete,"
              "typeof,instanceof,in,of,class,extends,super,this,import,export,from,as,try,catch,finally,throw,"
              "async,await,yield,true,false,null,undefined,void,static,get,set,interface,type,enum,implements,"
              "public,private,protected,readonly,namespace"),
        {u'"', u'\'', u'`'});
    static const SyntaxRule swift = cStyle(
        words("func,return,if,else,for,while,repeat,switch,case,default,break,continue,var,let,class,struct,enum,"
              "protocol,extension,import,try,catch,throw,throws,async,await,guard,in,is,as,nil,true,false,self,"
              "Self,super,init,deinit,static,final,private,fileprivate,internal,public,open,mutating,override,"
              "required,convenience,lazy,weak,unowned,where,some,any,typealias,associatedtype,inout,rethrows,defer"),
        doubleQuote);
    static const SyntaxRule shell = hashCommented(
        words("if,then,else,elif,fi,for,while,do,done,case,esac,function,return,break,continue,export,local,"
              "readonly,shift,in,echo,exit,set,unset,source,alias,true,false"),
        bothQuotes);
    static const SyntaxRule json{words("true,false,null"), {}, std::nullopt, std::nullopt, doubleQuote, true};
    static const SyntaxRule go = cStyle(
        words("func,return,if,else,for,range,switch,case,default,break,continue,var,const,type,struct,interface,"
              "package,import,go,defer,chan,select,map,make,new,nil,true,false,fallthrough,goto"),
        {u'"', u'`'});
    // Only the double quote opens a string: with the apostrophe as a delimiter, a lifetime such as
    // 'a would start a string that runs to the next apostrophe.
    static const SyntaxRule rust = cStyle(
        words("fn,return,if,else,for,while,loop,match,break,continue,let,mut,const,static,struct,enum,trait,impl,"
              "pub,use,mod,crate,self,Self,super,where,as,in,move,ref,dyn,async,await,unsafe,true,false,None,Some,"
              "Ok,Err"),
        doubleQuote);
    static const SyntaxRule ruby = hashCommented(
        words("def,end,return,if,elsif,else,unless,for,while,until,case,when,break,next,class,module,require,"
              "require_relative,include,attr_accessor,attr_reader,attr_writer,begin,rescue,ensure,raise,yield,"
              "true,false,nil,self,do,then,in"),
        bothQuotes);
    // Written out because cStyle() gives just one line-comment prefix and PHP has two. Neither
    // prefix begins with the other, so their order does not matter.
    static const SyntaxRule php{
        words("function,return,if,else,elseif,endif,for,foreach,while,do,switch,case,default,break,continue,"
              "class,interface,extends,implements,public,private,protected,static,new,echo,print,require,"
              "require_once,include,include_once,namespace,use,try,catch,finally,throw,true,false,null,this,array"),
        {"//", "#"}, "/*", "*/", bothQuotes, true};
    // Without keywords and numbers only comments and quoted text are coloured; tag names and
    // digits in the text keep the base colour.
    static const SyntaxRule html{{}, {}, "<!--", "-->", bothQuotes, false};
    static const SyntaxRule css{words("important,from,to"), {}, "/*", "*/", bothQuotes, true};
    // Serves C and C++ alike, so "class" or "template" is coloured in C code too. Directive names
    // are listed without their #, which the scan passes over before it reads the word.
    static const SyntaxRule c = cStyle(
        words("int,float,double,char,void,return,if,else,for,while,do,switch,case,default,break,continue,struct,"
              "typedef,enum,union,const,static,extern,sizeof,include,define,ifdef,ifndef,endif,namespace,class,"
              "public,private,protected,template,new,delete,this,true,false,nullptr,NULL,virtual,override,using"),
        bothQuotes);
    static const SyntaxRule java = cStyle(
        words("public,private,protected,class,interface,extends,implements,static,final,void,int,float,double,"
              "boolean,char,long,short,byte,return,if,else,for,while,do,switch,case,default,break,continue,new,"
              "this,super,try,catch,finally,throw,throws,import,package,true,false,null,enum,abstract,synchronized"),
        doubleQuote);
    // The double quote is no delimiter here, so the words of a double-quoted name are scanned like
    // other words.
    static const SyntaxRule sql{sqlKeywords(), {"--"}, "/*", "*/", {u'\''}, true};
    static const SyntaxRule yaml = hashCommented(words("true,false,null"), bothQuotes);

    // TypeScript has no rule of its own: its words, such as "interface" and "readonly", are in the
    // JavaScript list and are therefore coloured in both. There is no default label, so a compiler
    // can warn when a new language has no case.
    switch (language) {
    case L::Python: return &python;
    case L::JavaScript:
    case L::TypeScript: return &javaScript;
    case L::Swift: return &swift;
    case L::Shell: return &shell;
    case L::Json: return &json;
    case L::Go: return &go;
    case L::Rust: return &rust;
    case L::Ruby: return &ruby;
    case L::Php: return &php;
    case L::Html: return &html;
    case L::Css: return &css;
    case L::C:
    case L::Cpp: return &c;
    case L::Java: return &java;
    case L::Sql: return &sql;
    case L::Yaml: return &yaml;
    case L::None: return nullptr;
    }
    return nullptr;
}

} // namespace SyntaxLanguages
