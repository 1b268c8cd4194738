# The stand-in window toolkit, compiled once per process, and the scripted
# user's steps (see Window.ps1 for their form). Dot-source after the wizard
# suite's StandIns.ps1.

if (-not ('WindowFake.Ui' -as [type])) {
    Microsoft.PowerShell.Utility\Add-Type -TypeDefinition ([System.IO.File]::ReadAllText((Join-Path $PSScriptRoot 'WindowToolkit.cs')))
}

function ConvertTo-UserStep {
    param([Parameter(Mandatory = $true)][object]$Spec)
    $s = [WindowFake.Step]::new()
    if ($Spec.Click) { $s.Action = 'Click'; $s.Target = $Spec.Click }
    elseif ($Spec.Type) { $s.Action = 'Type'; $s.Target = $Spec.Type; $s.Text = [string]$Spec.Text }
    elseif ($Spec.Check) { $s.Action = 'Check'; $s.Target = $Spec.Check; $s.On = [bool]$Spec.On }
    elseif ($Spec.CloseBox) { $s.Action = 'CloseBox' }
    elseif ($Spec.Run) { $s.Action = 'Run'; $s.Script = [System.Action]$Spec.Run }
    else { throw "not a user step: $($Spec | Out-String)" }
    if ($Spec.At) { $s.At = [int]$Spec.At }
    foreach ($d in @($Spec.During)) {
        if ($null -ne $d) { $s.During.Add((ConvertTo-UserStep $d)) }
    }
    return $s
}

# Forgets every earlier window and gives the user of the next one.
function Set-WindowUser {
    param([object[]]$Steps = @(), [object[]]$Picker = @())
    [WindowFake.Ui]::Reset()
    foreach ($spec in $Steps) { [WindowFake.Ui]::Steps.Enqueue((ConvertTo-UserStep $spec)) }
    foreach ($p in $Picker) {
        $a = [WindowFake.PickerAnswer]::new()
        $a.Ok = [bool]$p.Ok
        $a.Path = [string]$p.Path
        [WindowFake.Ui]::PickerAnswers.Enqueue($a)
    }
}

