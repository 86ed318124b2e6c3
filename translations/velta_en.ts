<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_RemessaCustodiaCheque</name>
    <message>
        <source>Enviar Arquivo Cheques em Custódia</source>
        <translation>Send Custody Checks File</translation>
    </message>
    <message>
        <source>Salvar arquivo de remessa</source>
        <translation>Save remittance file</translation>
    </message>
    <message>
        <source>Arquivos de remessa (*.REM);;Todos os arquivos (*)</source>
        <translation>Remittance files (*.REM);;All files (*)</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Enviados</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Lotes</source>
        <translation>Batches</translation>
    </message>
    <message>
        <source>Cheques do lote</source>
        <translation>Checks of the batch</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Nome da conta</source>
        <translation>Account name</translation>
    </message>
    <message>
        <source>Valor total</source>
        <translation>Total amount</translation>
    </message>
    <message>
        <source>Envio</source>
        <translation>Sent on</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Linha magnética (CMC-7)</source>
        <translation>Magnetic line (CMC-7)</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issued</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>CNPJ/CPF do emitente</source>
        <translation>Issuer's CNPJ/CPF</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TF_RetornoCustodiaCheque</name>
    <message>
        <source>&amp;Consultar</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Arquivo de Retorno de Custódia de Cheque</source>
        <translation>Check Custody Return File</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Nome da conta</source>
        <translation>Account name</translation>
    </message>
    <message>
        <source>Retorno</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
</context>
<context>
    <name>TF_RetornoCustodiaChequeDetalhe</name>
    <message>
        <source>&amp;Processar Retorno</source>
        <translation>&amp;Process Return</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Arquivo de retorno processado: %1 cheque(s) confirmado(s).</source>
        <translation>Return file processed: %1 check(s) confirmed.</translation>
    </message>
    <message>
        <source>Arquivo de retorno</source>
        <translation>Return file</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Arquivos de retorno (*.RET *.ret *.TXT *.txt);;Todos os arquivos (*)</source>
        <translation>Return files (*.RET *.ret *.TXT *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Cheque</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Cheques do retorno</source>
        <translation>Checks of the return</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Bank Account</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Escolher o arquivo de retorno</source>
        <translation>Choose the return file</translation>
    </message>
    <message>
        <source>Informe a conta corrente do retorno.</source>
        <translation>Enter the bank account of the return.</translation>
    </message>
    <message>
        <source>Informe o arquivo de retorno.</source>
        <translation>Enter the return file.</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>Número da Conta</source>
        <translation>Account Number</translation>
    </message>
    <message>
        <source>Processar Arquivo Retorno Inclusão Cheques em Custódia</source>
        <translation>Process Check Custody Inclusion Return File</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Due date</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid2</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Change</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal</name>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
</context>
</TS>
