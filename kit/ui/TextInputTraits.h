#pragma once

#include <string>

namespace kit {

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad,
};

enum class ReturnKeyType {
    Default,
    Go,
    Next,
    Search,
    Send,
    Done,
};

enum class TextAutocapitalizationType {
    None,
    Words,
    Sentences,
    AllCharacters,
};

// Default lets the platform decide; the others turn the feature off or on.
enum class TextAutocorrectionType {
    Default,
    No,
    Yes,
};

enum class TextSpellCheckingType {
    Default,
    No,
    Yes,
};

// How the keyboard of a text input behaves, as the input asks for it. Recorded for the screens
// and the host: the desktop's keyboard types whatever its keys give, except into an input that
// asks for a number pad, where only its digits are typed (typedText). Main thread.
class TextInputTraits {
public:
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType t) { m_keyboardType = t; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType t) { m_returnKeyType = t; }
    bool isSecureTextEntry() const { return m_secureTextEntry; }
    virtual void setSecureTextEntry(bool s) { m_secureTextEntry = s; }
    TextAutocapitalizationType autocapitalizationType() const { return m_autocapitalizationType; }
    void setAutocapitalizationType(TextAutocapitalizationType t) { m_autocapitalizationType = t; }
    TextAutocorrectionType autocorrectionType() const { return m_autocorrectionType; }
    void setAutocorrectionType(TextAutocorrectionType t) { m_autocorrectionType = t; }
    TextSpellCheckingType spellCheckingType() const { return m_spellCheckingType; }
    void setSpellCheckingType(TextSpellCheckingType t) { m_spellCheckingType = t; }

    // What the keys giving `typed` type on the input's keyboard: a number pad has only the digits
    // 0 to 9, so everything else is left out; other keyboards type it all.
    std::string typedText(const std::string& typed) const;

protected:
    ~TextInputTraits() = default;

private:
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    TextAutocapitalizationType m_autocapitalizationType = TextAutocapitalizationType::Sentences;
    TextAutocorrectionType m_autocorrectionType = TextAutocorrectionType::Default;
    TextSpellCheckingType m_spellCheckingType = TextSpellCheckingType::Default;
    bool m_secureTextEntry = false;
};

}
