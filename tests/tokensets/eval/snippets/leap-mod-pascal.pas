// Adapted from C++ code in: https://github.com/OpenLoco/OpenLoco/issues/1671
function IsLeap(Y: Integer): Boolean;
begin
  Result := Y mod 4 = 0;
end;
