// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A strict reader for the table document: it accepts the declaration line
// and nested elements with double-quoted attributes, and nothing else, so
// that whatever the writer produces must parse back to the table's cells.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

// Parses a whole document by recursive descent into a tree of Elements that own their names,
// attributes and children. document() checks the declaration, has element() read the root, then
// checks the ending; element() calls itself for children and valeur() for attribute values. They
// all advance the shared pos_, and a nullopt at any depth fails the whole parse.
struct Element {
    std::string nom;
    std::vector<std::pair<std::string, std::string>> attributs;
    std::vector<Element> enfants;
};

class LecteurXml {
public:
    explicit LecteurXml(std::string texte) : texte_(std::move(texte)) {}

    std::optional<Element> document()
    {
        // The table document's declaration, in UTF-8 or naming Windows-1252.
        std::string declaration = "<?xml version=\"1.0\"?>";
        if (texte_.compare(0, declaration.size(), declaration) != 0)
            declaration = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
        if (texte_.compare(0, declaration.size(), declaration) != 0)
            return std::nullopt;
        pos_ = declaration.size();
        auto racine = element();
        // Exactly one CR LF must follow the root: a missing line end, a second root or trailing
        // blanks all fail.
        if (!racine || texte_.compare(pos_, std::string::npos, "\r\n") != 0)
            return std::nullopt;
        return racine;
    }

private:
    void blancs()
    {
        while (pos_ < texte_.size() && (texte_[pos_] == ' ' || texte_[pos_] == '\r' || texte_[pos_] == '\n'))
            ++pos_;
    }
    bool lit(char c)
    {
        if (pos_ < texte_.size() && texte_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    std::string nom()
    {
        const std::size_t debut = pos_;
        // Stops at the first byte that is not a letter or digit, so the name may come back empty,
        // which element() rejects.
        while (pos_ < texte_.size() && std::isalnum(static_cast<unsigned char>(texte_[pos_])))
            ++pos_;
        return texte_.substr(debut, pos_ - debut);
    }
    std::optional<std::string> valeur()
    {
        // Besides the escapes, the characters Windows-1252 has no byte for,
        // read back as the byte of the same value.
        static const std::map<std::string, char> Entites{{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'},
            {"apos", '\''}, {"#x9", '\t'}, {"#xA", '\n'}, {"#xD", '\r'}, {"#x81", '\x81'}, {"#x8D", '\x8D'},
            {"#x8F", '\x8F'}, {"#x90", '\x90'}, {"#x9D", '\x9D'}};
        std::string resultat;
        while (pos_ < texte_.size() && texte_[pos_] != '"') {
            const char c = texte_[pos_++];
            // These are accepted only as escapes; a raw one fails the value.
            if (c == '<' || c == '\r' || c == '\n' || c == '\t')
                return std::nullopt;
            if (c != '&') {
                resultat.push_back(c);
                continue;
            }
            // pos_ is already past the ampersand. With the ampersand at 1 and the semicolon at 4,
            // substr(2, 2) gives the name "lt" and reading resumes at 5.
            const std::size_t fin = texte_.find(';', pos_);
            if (fin == std::string::npos)
                return std::nullopt;
            const auto entite = Entites.find(texte_.substr(pos_, fin - pos_));
            if (entite == Entites.end())
                return std::nullopt;
            resultat.push_back(entite->second);
            pos_ = fin + 1;
        }
        if (!lit('"'))
            return std::nullopt;
        return resultat;
    }
    std::optional<Element> element()
    {
        blancs();
        Element e;
        if (!lit('<') || (e.nom = nom()).empty())
            return std::nullopt;
        // Exactly one space goes before each attribute: a second one, or one before the closing
        // bracket, leads to an empty name and fails.
        while (lit(' ')) {
            std::string attribut = nom();
            if (attribut.empty() || !lit('=') || !lit('"'))
                return std::nullopt;
            auto v = valeur();
            if (!v)
                return std::nullopt;
            e.attributs.emplace_back(std::move(attribut), std::move(*v));
        }
        if (lit('/'))
            return lit('>') ? std::optional<Element>(std::move(e)) : std::nullopt;
        if (!lit('>'))
            return std::nullopt;
        for (;;) {
            blancs();
            if (texte_.compare(pos_, 2, "</") == 0) {
                pos_ += 2;
                if (nom() != e.nom || !lit('>'))
                    return std::nullopt;
                return e;
            }
            // Text between tags fails here, because element() insists on an opening bracket; so
            // does input that ends before the closing tag.
            auto enfant = element();
            if (!enfant)
                return std::nullopt;
            e.enfants.push_back(std::move(*enfant));
        }
    }

    std::string texte_;
    std::size_t pos_ = 0;
};

}  // namespace fuzz
