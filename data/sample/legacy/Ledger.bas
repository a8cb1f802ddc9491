Attribute VB_Name = "Ledger"
' General ledger: period keys and report headings.
Option Explicit

Public Function PeriodKey(d As Date) As String
    PeriodKey = Format(d, "yymm")
End Function

Public Function Heading(d As Date) As String
    Heading = "Fiscal year 19" & (Year(d) Mod 100)
End Function

Public Function OpeningDate(yy As Integer) As Date
    OpeningDate = DateSerial(yy, 1, 1)
End Function

' Orvane:Block:Checked:rlee:ATLIFDTK:full year, four-digit mask'
Public Function IsoDate(d As Date) As String
    IsoDate = Format(d, "yyyy-mm-dd")
End Function
' Orvane:End:'

Public Function ClosingYear(d As Date) As Integer
    ClosingYear = Year(d)
End Function
' Orvane:End:'
