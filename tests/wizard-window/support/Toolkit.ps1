# The stand-in window toolkit, compiled once per process, and the scripted
# user's steps (see Window.ps1 for their form). Dot-source after the wizard
# suite's StandIns.ps1.

if (-not ('WindowFake.Ui' -as [type])) {
    Microsoft.PowerShell.Utility\Add-Type -TypeDefinition ([System.IO.File]::ReadAllText((Join-Path $PSScriptRoot 'WindowToolkit.cs')))
}

# StandIns.ps1's New-Object hands a .NET object back inside a list under
# PowerShell 7 (Write-Output -NoEnumerate of its bound array), and a list has
# no settable Text or Location. COM objects still come from it.
${function:New-ComStandIn} = ${function:New-Object}
function New-Object {
    [CmdletBinding(DefaultParameterSetName = 'Net')]
    param(
        [Parameter(ParameterSetName = 'Net', Mandatory = $true, Position = 0)][string]$TypeName,
        [Parameter(ParameterSetName = 'Net', Position = 1)][Alias('Args')][object[]]$ArgumentList,
        [Parameter(ParameterSetName = 'Com', Mandatory = $true)][string]$ComObject,
        [Parameter(ParameterSetName = 'Com')][switch]$Strict,
        [System.Collections.IDictionary]$Property
    )
    if ($PSCmdlet.ParameterSetName -eq 'Com') { return New-ComStandIn @PSBoundParameters }
    $PSCmdlet.WriteObject((Microsoft.PowerShell.Utility\New-Object @PSBoundParameters), $false)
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

