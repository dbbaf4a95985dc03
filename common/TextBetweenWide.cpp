#include "StaticPubFunc.h"
#include "TextFunc.h"

std::wstring CStaticPubFunc::GetStringBetweenTwoStringFromString(std::wstring strSource,
                                                                 const std::wstring& strStart,
                                                                 std::wstring* pstrError,
                                                                 const std::wstring& strEnd) {
    return common_text::Between<std::wstring>(
        std::move(strSource), strStart, pstrError, strEnd,
        L"wstringStart not be found\r\nCStaticPubFunc::GetStringBetweenTwoStringFromString",
        L"wstringEnd not be found\r\nCStaticPubFunc::GetStringBetweenTwoStringFromString");
}
