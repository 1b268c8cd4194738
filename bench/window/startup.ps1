# One fresh host's cost of making the process DPI-aware and reading the
# display's DPI, as the wizard does it before its window exists, and of the
# form made after them; written to -Out as "MODE AWARE_MS DPI_MS FORM_MS
# DPI". The wizard's own functions are taken from WIZARD_SCRIPT (default
# assets/wizard.ps1) by its syntax tree; its top level does not run. The
# libraries are loaded first, untimed, as the wizard loads them before.
# Modes:
#   emit     Enable-DpiAwareness, the wizard's call (a P/Invoke method
#            defined with Reflection.Emit), and Get-DisplayScale
#   compile  the same call declared with Add-Type -TypeDefinition, which
#            compiles C# at run time: the way the wizard does not take
#   none     neither: the form is the first use of the window toolkit, as
#            it was before
param([Parameter(Mandatory = $true)][string]$Out, [Parameter(Mandatory = $true)][string]$Mode)
$ErrorActionPreference = 'Stop'
Add-Type -AssemblyName System.Windows.Forms
Add-Type -AssemblyName System.Drawing

$script = $env:WIZARD_SCRIPT
if (-not $script) { $script = Join-Path $PSScriptRoot '../../assets/wizard.ps1' }
$tokens = $null; $errors = $null
$ast = [System.Management.Automation.Language.Parser]::ParseFile((Resolve-Path $script).Path, [ref]$tokens, [ref]$errors)
foreach ($f in $ast.EndBlock.Statements) {
    if ($f -is [System.Management.Automation.Language.FunctionDefinitionAst] -and
        $f.Name -in @('New-NativeMethods', 'Enable-DpiAwareness', 'Get-DisplayScale')) { . ([scriptblock]::Create($f.Extent.Text)) }
}

$clock = [System.Diagnostics.Stopwatch]::StartNew()
if ($Mode -eq 'emit') {
    Enable-DpiAwareness
} elseif ($Mode -eq 'compile') {
    Add-Type -Namespace BenchDpi -Name User32 -MemberDefinition '[DllImport("user32.dll")] public static extern bool SetProcessDPIAware();'
    [void][BenchDpi.User32]::SetProcessDPIAware()
}
$aware = $clock.Elapsed.TotalMilliseconds
$clock.Restart()
$dpi = '-'
if ($Mode -ne 'none') { $dpi = (Get-DisplayScale).X * 96 }
$read = $clock.Elapsed.TotalMilliseconds
$clock.Restart()
$form = New-Object System.Windows.Forms.Form
$form.ClientSize = New-Object System.Drawing.Size(520, 330)
$made = $clock.Elapsed.TotalMilliseconds
$form.Dispose()
[System.IO.File]::WriteAllText($Out, ('{0} {1:F1} {2:F1} {3:F1} {4}' -f $Mode, $aware, $read, $made, $dpi))
