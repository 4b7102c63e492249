// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/html_texte.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include "esd/windows1252.h"
#include "parsing/limites.h"
#include "parsing/libxml2.h"

namespace parsing {

namespace {

constexpr std::string_view Remplacement = "\xEF\xBF\xBD";  // U+FFFD

// The parser stops at a NUL and, on the first byte that is not UTF-8, reads
// the rest of the document as Latin-1: both would lose the text after them.
// Such bytes are read as Windows-1252, as everywhere else; a NUL becomes U+FFFD.
std::string Utf8SansNul(std::string_view html)
{
    std::string propre;
    for (const char c : esd::Windows1252VersUtf8(html)) {
        if (c == '\0')
            propre += Remplacement;
        else
            propre.push_back(c);
    }
    return propre;
}

// Lines of text with their quote marks, blanks collapsed as a browser does,
// up to one byte past `limite`: a document that would give more is cut
// there, however it multiplies its text.
class Redaction {
public:
    explicit Redaction(std::size_t limite) : limite_(limite) {}

    bool plein() const { return texte_.size() + ligne_.size() > limite_; }

    void ajouteTexte(std::string_view texte)
    {
        constexpr std::string_view Blancs = " \t\n\r\f";
        while (!texte.empty()) {
            const auto blanc = texte.find_first_of(Blancs);
            const auto mot = texte.substr(0, blanc);
            if (!mot.empty()) {
                if (blancEnAttente_ && !ligne_.empty())
                    ajoute(ligne_, " ");
                blancEnAttente_ = false;
                ajouteAffiche(mot);
            }
            if (blanc == std::string_view::npos)
                return;
            blancEnAttente_ = true;
            texte.remove_prefix(blanc + 1);
        }
    }

    // Carriage returns end lines too: Windows line ends give one line each.
    void ajoutePreformate(std::string_view texte)
    {
        blancEnAttente_ = false;
        while (!texte.empty()) {
            const auto fin = texte.find_first_of("\r\n");
            ajouteAffiche(texte.substr(0, fin));
            if (fin == std::string_view::npos)
                return;
            passeALaLigne();
            const bool crlf = texte.substr(fin, 2) == "\r\n";
            texte.remove_prefix(fin + (crlf ? 2 : 1));
        }
    }

    // Table cells of one row stand on one line, apart.
    void separe() { blancEnAttente_ = true; }

    // A block ends the line it follows but never leaves an empty line.
    void finDeBloc()
    {
        if (!ligne_.empty())
            passeALaLigne();
        blancEnAttente_ = false;
    }

    void passeALaLigne()
    {
        static const std::string Marques = [] {
            std::string marques;
            for (int niveau = 0; niveau < ProfondeurCitationMax; ++niveau)
                marques += "> ";
            return marques;
        }();
        const auto niveaux = static_cast<std::size_t>(std::min(profondeur_, ProfondeurCitationMax));
        // An empty quoted line keeps no blank after its last mark.
        ajoute(texte_, std::string_view(Marques).substr(0, 2 * niveaux - (ligne_.empty() && niveaux > 0)));
        texte_ += ligne_;
        ajoute(texte_, "\n");
        ligne_.clear();
        blancEnAttente_ = false;
    }

    void entreCitation() { ++profondeur_; }
    void sortCitation() { --profondeur_; }

    // Without the empty lines at either end; a cut text as it stands.
    std::string termine()
    {
        finDeBloc();
        if (plein())
            return std::move(texte_);
        const auto debut = texte_.find_first_not_of('\n');
        if (debut == std::string::npos)
            return {};
        texte_.erase(texte_.find_last_not_of('\n') + 1);
        texte_.erase(0, debut);
        return std::move(texte_);
    }

private:
    // A browser shows a no-break space as a space, and composers write runs
    // of typed spaces as "&nbsp; &nbsp;": in the text each is the space it
    // shows.
    void ajouteAffiche(std::string_view texte)
    {
        constexpr std::string_view EspaceInsecable = "\xC2\xA0";
        for (auto espace = texte.find(EspaceInsecable); espace != std::string_view::npos;
             espace = texte.find(EspaceInsecable)) {
            ajoute(ligne_, texte.substr(0, espace));
            ajoute(ligne_, " ");
            texte.remove_prefix(espace + EspaceInsecable.size());
        }
        ajoute(ligne_, texte);
    }

    void ajoute(std::string& cible, std::string_view morceau)
    {
        const std::size_t ecrits = texte_.size() + ligne_.size();
        cible.append(morceau.substr(0, ecrits > limite_ ? 0 : limite_ + 1 - ecrits));
    }

    std::size_t limite_;
    std::string texte_;
    std::string ligne_;
    bool blancEnAttente_ = false;
    int profondeur_ = 0;
};

// What an element does to the text around and inside it.
enum class Role { EnLigne, Bloc, Citation, Preformate, Cellule, Saut, Ignore };

constexpr std::pair<std::string_view, Role> Roles[] = {
    {"address", Role::Bloc},
    {"article", Role::Bloc},
    {"aside", Role::Bloc},
    {"blockquote", Role::Citation},
    {"body", Role::Bloc},
    {"br", Role::Saut},
    {"caption", Role::Bloc},
    {"center", Role::Bloc},
    {"dd", Role::Bloc},
    {"details", Role::Bloc},
    {"dir", Role::Bloc},
    {"div", Role::Bloc},
    {"dl", Role::Bloc},
    {"dt", Role::Bloc},
    {"fieldset", Role::Bloc},
    {"figcaption", Role::Bloc},
    {"figure", Role::Bloc},
    {"footer", Role::Bloc},
    {"form", Role::Bloc},
    {"h1", Role::Bloc},
    {"h2", Role::Bloc},
    {"h3", Role::Bloc},
    {"h4", Role::Bloc},
    {"h5", Role::Bloc},
    {"h6", Role::Bloc},
    {"head", Role::Ignore},
    {"header", Role::Bloc},
    {"hr", Role::Bloc},
    {"html", Role::Bloc},
    {"legend", Role::Bloc},
    {"li", Role::Bloc},
    {"listing", Role::Preformate},
    {"main", Role::Bloc},
    {"menu", Role::Bloc},
    {"nav", Role::Bloc},
    {"ol", Role::Bloc},
    {"p", Role::Bloc},
    {"plaintext", Role::Preformate},
    {"pre", Role::Preformate},
    {"script", Role::Ignore},
    {"section", Role::Bloc},
    {"style", Role::Ignore},
    {"summary", Role::Bloc},
    {"table", Role::Bloc},
    {"tbody", Role::Bloc},
    {"td", Role::Cellule},
    {"template", Role::Ignore},
    {"tfoot", Role::Bloc},
    {"th", Role::Cellule},
    {"thead", Role::Bloc},
    {"title", Role::Ignore},
    {"tr", Role::Bloc},
    {"ul", Role::Bloc},
    {"xmp", Role::Preformate},
};
static_assert(std::ranges::is_sorted(Roles, {}, &std::pair<std::string_view, Role>::first));

Role RoleDe(const xmlNode& element)
{
    // The parser gives element names in lower case.
    const std::string_view nom = reinterpret_cast<const char*>(element.name);
    const auto trouve = std::ranges::lower_bound(Roles, nom, {}, &std::pair<std::string_view, Role>::first);
    return trouve != std::end(Roles) && trouve->first == nom ? trouve->second : Role::EnLigne;
}

std::string_view Contenu(const xmlNode& noeud)
{
    return noeud.content == nullptr ? std::string_view() : reinterpret_cast<const char*>(noeud.content);
}

// Browsers drop the line break that directly follows <pre>.
std::string_view SansSautInitial(std::string_view texte)
{
    if (texte.starts_with("\r\n"))
        return texte.substr(2);
    return texte.starts_with('\n') || texte.starts_with('\r') ? texte.substr(1) : texte;
}

// Walks the tree through its parent links, without recursion: the depth of a
// hostile document costs no stack.
class Lecture {
public:
    explicit Lecture(std::size_t limite) : redaction_(limite) {}

    std::string lis(const xmlNode& racine)
    {
        const xmlNode* noeud = racine.children;
        while (noeud != nullptr && !redaction_.plein()) {
            if (entre(*noeud) && noeud->children != nullptr) {
                noeud = noeud->children;
                continue;
            }
            quitte(*noeud);
            while (noeud->next == nullptr) {
                noeud = noeud->parent;
                if (noeud == nullptr || noeud == &racine)
                    return redaction_.termine();
                quitte(*noeud);
            }
            noeud = noeud->next;
        }
        return redaction_.termine();
    }

private:
    // Whether the children of `noeud` are read.
    bool entre(const xmlNode& noeud)
    {
        if (noeud.type == XML_TEXT_NODE || noeud.type == XML_CDATA_SECTION_NODE) {
            ajouteTexte(noeud);
            return false;
        }
        if (noeud.type != XML_ELEMENT_NODE)
            return false;
        switch (RoleDe(noeud)) {
        case Role::EnLigne:
            return true;
        case Role::Bloc:
            redaction_.finDeBloc();
            return true;
        case Role::Citation:
            redaction_.finDeBloc();
            redaction_.entreCitation();
            return true;
        case Role::Preformate:
            redaction_.finDeBloc();
            ++preformate_;
            return true;
        case Role::Cellule:
            redaction_.separe();
            return true;
        case Role::Saut:
            redaction_.passeALaLigne();
            return false;
        case Role::Ignore:
            return false;
        }
        return false;
    }

    void quitte(const xmlNode& noeud)
    {
        if (noeud.type != XML_ELEMENT_NODE)
            return;
        switch (RoleDe(noeud)) {
        case Role::Bloc:
            redaction_.finDeBloc();
            break;
        case Role::Citation:
            redaction_.finDeBloc();
            redaction_.sortCitation();
            break;
        case Role::Preformate:
            redaction_.finDeBloc();
            --preformate_;
            break;
        case Role::Cellule:
            redaction_.separe();
            break;
        case Role::EnLigne:
        case Role::Saut:
        case Role::Ignore:
            break;
        }
    }

    void ajouteTexte(const xmlNode& noeud)
    {
        if (preformate_ == 0) {
            redaction_.ajouteTexte(Contenu(noeud));
            return;
        }
        const bool premierDuBloc = noeud.prev == nullptr && noeud.parent != nullptr
            && noeud.parent->type == XML_ELEMENT_NODE && RoleDe(*noeud.parent) == Role::Preformate;
        redaction_.ajoutePreformate(premierDuBloc ? SansSautInitial(Contenu(noeud)) : Contenu(noeud));
    }

    Redaction redaction_;
    int preformate_ = 0;
};

struct LibereDocument {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

}  // namespace

std::string HtmlVersTexte(std::string_view html)
{
    PrepareLibxml2();
    // Even with every byte replaced, the text stays within the parser's int.
    const std::string propre = Utf8SansNul(html.substr(0, INT_MAX / Remplacement.size()));
    // Broken markup is read as a browser would; nothing is ever fetched, and
    // a charset named inside the document does not override UTF-8. The
    // parser's own limits stay: it stops at 256 nested elements and at a
    // text run of 10 MB, keeping what it read before.
    constexpr int Options
        = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC;
    const std::unique_ptr<xmlDoc, LibereDocument> document(
        htmlReadMemory(propre.data(), static_cast<int>(propre.size()), nullptr, "UTF-8", Options));
    const xmlNode* racine = document == nullptr ? nullptr : xmlDocGetRootElement(document.get());
    return racine == nullptr ? std::string() : Lecture(TailleTexteAdmise(html.size())).lis(*racine);
}

}  // namespace parsing
