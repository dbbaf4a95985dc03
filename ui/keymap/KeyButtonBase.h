#pragma once
// What the key-binding buttons share: a binding of controller keys drawn as cells of a key-picture
// strip joined by a plus picture (a null picture for "no key"), the key's turbo check box named by the
// user data, and the picture of the controller key that shows whether the key keeps its own function.
#include <skinkit/option.h>

#include <string>
#include <vector>

// The block of n cells w×h with a pw×ph plus picture between two cells, centred in `item`.
RECT KeyImagesRect(const RECT& item, int w, int h, int pw, int ph, int n);
// The image descriptions that draw `keys` as cells of `strip` (its "size" is the cell) joined by `plus`,
// relative to `item`'s top-left, in drawing order; a negative key draws `none` in its cell. The cells
// come from `stripFile` when it is not empty. Empty when the strip or the plus picture is missing.
std::vector<std::wstring> KeyPictureDescriptions(DuiLib::CPaintManagerUI* pm, const RECT& item,
                                                 const std::vector<int>& keys, const std::wstring& strip,
                                                 const std::wstring& stripFile, const std::wstring& plus,
                                                 const std::wstring& none);

class CKeyButtonBaseUI : public DuiLib::COptionUI {
public:
    // "defaultmap" (a preset binding "type:code,…"), "plusimage" and "nullimage", after the option's own.
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    // Replaces the binding; a keyboard binding shows its keys' text.
    virtual void SetKeymap(int type, const std::vector<int>& keys) = 0;

    // The block of n cells w×h with a pw×ph plus picture between two cells, centred in the button;
    // window coordinates.
    RECT CalcKeyImagesRect(int w, int h, int pw, int ph, int n) const;

    const std::wstring& GetPlusImage() const { return m_sPlusImage; }
    const std::wstring& GetNullImage() const { return m_sNullImage; }

    // The descriptions PaintStatusImage draws for `keys`, in drawing order (strip cells, plus pictures
    // between them, the null picture for a negative key); empty when a picture is missing. The strip is
    // `normalimage`, or the file of `selectedimage` while `remapped`.
    std::vector<std::wstring> KeyPictureDescriptions(const std::vector<int>& keys, bool remapped) const;

protected:
    // Draws KeyPictureDescriptions.
    void PaintKeyPictures(HDC hDC, const std::vector<int>& keys, bool remapped);
    // The option's text painting, except that a remapped binding shows in the selected text colour:
    // while selected only when that colour is set, while not selected whatever it is. A selected button
    // draws `selectedText`; `highlight` asks for the selected colour while selected as if remapped.
    void PaintBindingText(HDC hDC, const DuiLib::CDuiString& selectedText, bool remapped, bool highlight);

    // The turbo check box the user data names, and the container shown or hidden with it; null when
    // either is missing.
    DuiLib::COptionUI* TurboCheckBox() const;
    DuiLib::CControlUI* TurboContainer() const;
    // Shows the turbo container exactly when `ownKey` can auto-repeat, then re-arranges the layout.
    void ShowTurboFor(int ownKey);
    // Resets the turbo box: unticked without event, shown exactly for a turbo-capable own key.
    void ResetTurboFor(int ownKey);
    // The controller key's picture below the grandparent shows its normal image exactly when the key
    // keeps its own function.
    void ShowKeyPictureNormal(bool normal);

    std::wstring m_sPlusImage;
    std::wstring m_sNullImage;
};
