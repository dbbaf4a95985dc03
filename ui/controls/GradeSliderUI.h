#pragma once
// The kit's slider limited to a few evenly spaced grades: the thumb is dragged freely and snaps up to
// a grade at the release; only the thumb can be dragged. Notifications carry the grade index.
#include <skinkit/slider.h>

#include <vector>

class CGradeSliderUI : public DuiLib::CSliderUI {
public:
    static DuiLib::CControlUI* CreateControl();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintForeImage(HDC hDC) override;

    int GetGradeNum() const { return m_nGradeNum; }
    void SetGradeNum(int count);
    void SetGrade(int index);
    int GetGrade() const { return m_nGrade; }
    const std::vector<int>& GetGradeValues() const { return m_grades; }

private:
    // The index of the first grade at or above `value`; the current index when there is none.
    int GradeAt(int value) const;
    int DragValue(POINT pt) const;

    int m_nGradeNum = 3;
    int m_nGrade = 1;
    std::vector<int> m_grades;
};
