// The weights on the Balance Board's four sensors in kilograms (0 top right, 1 bottom right,
// 2 top left, 3 bottom left) and their total.
#pragma once

class BalanceBoardData
{
public:
    double mWeight[4] = {0.0, 0.0, 0.0, 0.0};
    double mTotal = 0.0;

    void Init()
    {
        for (double& weight : mWeight)
            weight = 0.0;
        mTotal = 0.0;
    }
    void UpdateData() { mTotal = ((mWeight[0] + mWeight[1]) + mWeight[2]) + mWeight[3]; }
};
